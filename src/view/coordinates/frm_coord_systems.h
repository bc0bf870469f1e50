#pragma once
// The coordinate systems editor: the program's systems and their zones edited on working copies,
// saved to the program's settings on OK.

#include <QDialog>

class frmCoordSystems : public QDialog {
    Q_OBJECT
public:
    explicit frmCoordSystems(QWidget* parent = nullptr);
    ~frmCoordSystems() override;
};
