#pragma once
// The general page: its two frames lie directly on the window (no page frame).

#include "settings/tampon.h"
#include "ui/controles.h"

#include <QObject>

class QGroupBox;
class QLabel;

namespace ibead {

class PageGenerale : public QObject {
    Q_OBJECT
public:
    // Creates Frame8 ("Contraste") and Frame13 ("A<>B-Rec") on the window, visible.
    PageGenerale(QWidget* fenetre, Tampon& tampon, Statut statut);

    QGroupBox* Frame8() const;
    QGroupBox* Frame13() const;
    BarreVerticale* VScroll2() const; // contraste
    QLabel* Label1() const;
    GroupeOptions& Option11(); // touche_ab

private:
    Tampon& tampon_;
    Statut statut_;
    GroupeOptions option11_;
    QGroupBox* frame8_ = nullptr;
    QGroupBox* frame13_ = nullptr;
    BarreVerticale* vscroll2_ = nullptr;
    QLabel* label1_ = nullptr;
};

} // namespace ibead
