#include "view/records/frm_address_online.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/text.h"
#include "controls/form_utils.h"
#include "controls/modal.h"
#include "model/records/address.h"
#include "online/wms.h"
#include "platform/error.h"
#include "platform/ui.h"
#include "view/records/frm_address.h"

frmAddressOnline::frmAddressOnline(frmAddress* editor, QWidget* parent) : QDialog(parent), editor_(editor) {
    setObjectName(QStringLiteral("frmAddressOnline"));
    const QString host = tavWMS::AddressServiceHost();
    setWindowTitle(QStringLiteral("Поиск адресных данных онлайн.") +
                   (host.isEmpty() ? QString() : QStringLiteral(" Данные предоставляет сервис ") + host + u'.'));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* v = new QVBoxLayout(this);
    lstAddress = new QListWidget(this);
    lstAddress->setObjectName(QStringLiteral("lstAddress"));
    v->addWidget(lstAddress, 1);
    picButtons = new QFrame(this);
    picButtons->setObjectName(QStringLiteral("picButtons"));
    auto* h = new QHBoxLayout(picButtons);
    h->setContentsMargins(0, 0, 0, 0);
    const char* captions[3] = {"Принять всё", "Принять коды", "Принять адрес"};
    for (int i = 0; i < 3; ++i) {
        cmdPrinat[i] = new QPushButton(QString::fromUtf8(captions[i]), picButtons);
        cmdPrinat[i]->setObjectName(QStringLiteral("cmdPrinat(%1)").arg(i));
        cmdPrinat[i]->setAutoDefault(false);
        connect(cmdPrinat[i], &QPushButton::clicked, this, [this, i] { cmdPrinat_Click(i); });
    }
    h->addWidget(cmdPrinat[1]);
    h->addWidget(cmdPrinat[2]);
    h->addWidget(cmdPrinat[0]);
    h->addStretch(1);
    cmdClose = new QPushButton(QStringLiteral("Отмена"), picButtons);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    h->addWidget(cmdClose);
    v->addWidget(picButtons);
    resize(640, 360);
}

frmAddressOnline::~frmAddressOnline() = default;

int frmAddressOnline::Show() {
    Servis::ScaleForm(this);
    lstAddress->clear();
    if (collAddress) {
        for (const auto& a : *collAddress) lstAddress->addItem(a ? a->Note : QString());
        if (lstAddress->count() > 0) lstAddress->setCurrentRow(0);
    }
    return controls::ShowModal(*this);
}

void frmAddressOnline::cmdPrinat_Click(int index) {
    try {
        const int row = lstAddress->currentRow();
        if (collAddress && row >= 0 && row < collAddress->size()) {
            std::shared_ptr<tavAddress> address = collAddress->at(row);
            if (index != 1) {
                tavWMS wms;
                collAddress = wms.GetAddress(0, address->Note, 1);
                if (collAddress && !collAddress->isEmpty()) address = collAddress->first();
            }
            if (editor_) editor_->LoadToFra(address, quint8(index));
        }
        accept();
    } catch (const AppError& e) {
        platform::MsgBox(e.description());
    }
}

namespace Records {

void FindAddressOnline(frmAddress& editor) {
    QString text = editor.txtNote->toPlainText();
    if (!Servis::IsNotEmpty(text)) text = editor.FieldsText();
    editor.cmdFindByCode->setEnabled(false);
    std::optional<QList<std::shared_ptr<tavAddress>>> found;
    {
        tavWMS wms;
        found = wms.GetAddress(0, text, 10);
    }
    editor.cmdFindByCode->setEnabled(true);
    frmAddressOnline dialog(&editor, &editor);
    dialog.collAddress = found;
    dialog.Show();
}

}  // namespace Records

#include "moc_frm_address_online.cpp"
