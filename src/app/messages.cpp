#include "app/messages.h"

#include <QMessageBox>
#include <QWidget>

namespace ibead {

namespace {
Messages::Repondeur& repondeur() {
    static Messages::Repondeur r;
    return r;
}
} // namespace

void Messages::afficher(QWidget* parent, const QString& texte) {
    if (repondeur()) {
        repondeur()(texte);
        return;
    }
    QWidget* fenetre = parent ? parent->window() : nullptr;
    QMessageBox boite(QMessageBox::NoIcon, fenetre ? fenetre->windowTitle() : QString(), texte,
                      QMessageBox::Ok, fenetre);
    boite.setTextFormat(Qt::PlainText);
    boite.exec();
}

void Messages::remplacer(Repondeur r) { repondeur() = std::move(r); }

MessagesEnregistres::MessagesEnregistres() {
    Messages::remplacer([this](const QString& t) { textes << t; });
}

MessagesEnregistres::~MessagesEnregistres() { Messages::remplacer(nullptr); }

} // namespace ibead
