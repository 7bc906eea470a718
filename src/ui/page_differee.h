// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A page whose controls are built when it is first shown, or first asked for: a page that
// starts hidden then costs the start-up only its frame. Until then the page keeps what its
// controls would show, and its rules run on that.

#include <QGroupBox>

namespace ibead {

class PageDifferee : public QGroupBox {
    Q_OBJECT
public:
    using QGroupBox::QGroupBox;

    bool construite() const { return construite_; }
    // Builds the controls now, once, showing what the page kept; for what looks for them
    // by name. Showing the page and asking for a control build them too.
    void construire();
    void setVisible(bool visible) override;

signals:
    // The controls were just built: the window puts them in its Tab chain.
    void controles_construits();

protected:
    virtual void construire_controles() = 0;

private:
    bool construite_ = false;
};

} // namespace ibead
