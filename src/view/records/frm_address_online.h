#pragma once
// "Поиск адресных данных онлайн.": the suggestions of the address service for the open address
// editor's text; the chosen one goes into the editor whole, as codes only or as address parts
// only (the first and the last ask the service again with the suggestion's full text).

#include <QDialog>
#include <QList>
#include <memory>
#include <optional>

class QFrame;
class QListWidget;
class QPushButton;
class frmAddress;
class tavAddress;

class frmAddressOnline : public QDialog {
    Q_OBJECT
public:
    explicit frmAddressOnline(frmAddress* editor, QWidget* parent = nullptr);
    ~frmAddressOnline() override;

    // Set by the opener before Show; none: the request failed.
    std::optional<QList<std::shared_ptr<tavAddress>>> collAddress;

    int Show();

    QListWidget* lstAddress = nullptr;
    QFrame* picButtons = nullptr;
    QPushButton* cmdPrinat[3] = {};  // 0 "Принять всё", 1 "Принять коды", 2 "Принять адрес"
    QPushButton* cmdClose = nullptr;

    void cmdPrinat_Click(int index);

private:
    frmAddress* editor_;
};

namespace Records {
// "Найти онлайн" of an address editor: asks the service for ten suggestions of the editor's note
// (else its fields as one line) and shows them.
void FindAddressOnline(frmAddress& editor);
}  // namespace Records
