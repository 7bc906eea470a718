// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/messages.h"

#include "commun/raison.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QFile>
#include <QIcon>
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

QString raison_affichee(std::error_code code) {
    return QString::fromStdString(raison_echec(code));
}

QString chemin_affiche(const std::string& chemin) {
#ifdef Q_OS_WIN
    return QString::fromStdString(chemin);
#else
    return QFile::decodeName(QByteArray::fromStdString(chemin));
#endif
}

void Messages::afficher(QWidget* parent, const QString& texte) {
    if (repondeur()) {
        repondeur()(texte);
        return;
    }
    QWidget* fenetre = parent ? parent->window() : nullptr;
    QMessageBox boite(QMessageBox::NoIcon, fenetre ? fenetre->windowTitle() : QString(), texte,
                      QMessageBox::Ok, fenetre);
    boite.setTextFormat(Qt::PlainText);
    // Some styles put an icon on the standard buttons (a check mark on OK): the button shows
    // its text alone, as the box shows no icon.
    if (QAbstractButton* ok = boite.button(QMessageBox::Ok))
        ok->setIcon(QIcon());
    boite.exec();
}

Messages::Repondeur Messages::remplacer(Repondeur r) {
    return std::exchange(repondeur(), std::move(r));
}

} // namespace ibead
