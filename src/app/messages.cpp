#include "app/messages.h"

#include <QMessageBox>
#include <QWidget>

#include <utility>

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

Messages::Repondeur Messages::remplacer(Repondeur r) {
    return std::exchange(repondeur(), std::move(r));
}

MessagesEnregistres::MessagesEnregistres()
    : precedent_(Messages::remplacer([this](const QString& t) { textes << t; })) {}

MessagesEnregistres::~MessagesEnregistres() {
    Messages::remplacer(std::move(precedent_));
}

} // namespace ibead
