// SPDX-License-Identifier: MIT
// Stands for a horizontal rule drawn as a lowered line along the top edge of its box: one row in
// the system's shadow colour with one row of highlight just below it; the rest is transparent.
#pragma once

#include <QWidget>

namespace platform {

class BevelRule : public QWidget {
    Q_OBJECT

public:
    explicit BevelRule(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {100, 2}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace platform
