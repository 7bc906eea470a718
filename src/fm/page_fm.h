#pragma once
// The FM presets page: 15 preset boxes and buttons, the town selector and station list.

#include "app/controles.h"
#include "settings/tampon.h"

#include <QGroupBox>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ibead {

class PageFm : public QGroupBox {
    Q_OBJECT
public:
    // The frame `Freq_FM`, placed in the window's page area, hidden.
    PageFm(QWidget* fenetre, Tampon& tampon, Statut statut);

    QLineEdit* Text1(int k) const;
    GroupeOptions& Option2(); // num_preset_fm; its rule copies the preset into freq_courante
    QComboBox* Combo2() const;
    QListWidget* List1() const;
    QPushButton* enreg_f_fm() const;
    int case_fm() const;

    // Start-up: sets chemin_stations from the program folder (ending with its separator),
    // fills Combo2 with the towns and selects the first one. A list that cannot be used is
    // reported once in a message box and leaves Combo2 empty.
    void remplir_villes(const QString& dossier_programme);
    QString chemin_stations() const;
};

} // namespace ibead
