// "Импортировать реквизиты из XML" of the document list editor: each chosen registry extract
// gives its own document record (the import's header-only mode), appended to the list (or
// replacing the one document of a single-document context). Every chosen file that gives no
// document is named in the one closing message.

#include <QFileInfo>
#include <QListWidget>

#include "common/error.h"
#include "platform/ui.h"
#include "registry/import/import_dispatcher.h"
#include "registry/import/kind_detection.h"
#include "view/records/frm_document.h"

void frmDocument::mnuLstDocumentsFromXML_Click() {
    Servis::RunCommand([&] {
        platform::FileDialogRequest request;
        request.filters = {QStringLiteral("Кадастровая выписка(паспорт, план территории) (*.xml)"),
                           QStringLiteral("Все файлы (*.*)")};
        request.multiSelect = true;
        const platform::FileDialogResult chosen = platform::ui().openFile(request);
        if (chosen.cancelled()) return;
        QStringList notes;
        Data& d = data();
        for (qsizetype i = chosen.files.size() - 1; i >= 0; --i) {
            const QString& path = chosen.files.at(i);
            const QString name = QFileInfo(path).fileName();
            platform::XmlDocument dom;
            bool loaded = false;
            const tavXML::XMLKind found = path.endsWith(QStringLiteral("xml"), Qt::CaseInsensitive)
                                              ? tavXML::GetXMLKind(path, dom, &loaded)
                                              : tavXML::XMLKind{};
            if (found.kind < 2) {
                notes.prepend(QStringLiteral("Файл ") + name + QStringLiteral(" не является выпиской из ЕГРН или КПТ"));
                continue;
            }
            const tavXML::ImportResult r = tavXML::ImportRegistryXML(dom, loaded, found, path, true);
            if (IsStatusSingle()) {
                d.collDocuments = OrderedCollection<std::shared_ptr<tavDocument>>();
                lstDocuments->clear();
            }
            if (!r.document) {
                notes.prepend(QStringLiteral("Файл ") + name + QStringLiteral(" не содержит реквизитов документа"));
                continue;
            }
            d.collDocuments.Add(r.document);
            LoadDocuments(false);
        }
        if (!notes.isEmpty()) platform::MsgBox(notes.join(QStringLiteral("\r\n")));
    });
}
