#pragma once
// A printers service of scripted queues: papers, resolutions, duplex, printable offsets, default
// orientation and spooler jobs per queue, the page-setup and print dialogs answered by the test,
// and every call logged (a call that would change a queue's defaults has no name here: the log
// shows there was none). Jobs go into PDF files of a folder the test gives. Installed for the
// life of the object; the record of the current printer is reset on both ends.

#include <QDir>
#include <QMap>
#include <QStringList>
#include <functional>

#include "platform/error.h"
#include "platform/printers.h"

namespace testing_support {

struct FakeQueue {
    platform::PrinterInfo info;
    QList<platform::Paper> papers;
    QList<int> resolutions{300, 600};
    bool duplex = false;
    bool color = true;
    QMarginsF offsets;  // mm
    qint16 defaultOrientation = 1;
    QList<int> jobs;    // active job ids in the spooler's order
};

class FakePrinters : public platform::Printers {
public:
    explicit FakePrinters(QString folder = QDir::tempPath()) : folder_(std::move(folder)) {
        platform::ResetPrinter();
        previous_ = platform::setPrinters(std::unique_ptr<platform::Printers>(this));
    }
    // Takes the fake out again (the service does not own it then).
    ~FakePrinters() override {
        (void)platform::setPrinters(std::move(previous_)).release();
        platform::ResetPrinter();
    }

    QList<FakeQueue> queues;
    QStringList calls;
    QList<platform::JobSettings> started;
    std::function<std::optional<platform::PageSetupChoice>(const platform::PageSetupChoice&)> onPageSetup;
    std::function<std::optional<platform::PrintChoice>(const platform::PrintChoice&)> onPrint;

    FakeQueue& Add(const QString& name, const QList<platform::Paper>& papers) {
        FakeQueue q;
        q.info = {name, QStringLiteral("fake"), QStringLiteral("usb://") + name};
        q.papers = papers;
        queues.append(q);
        return queues.last();
    }
    QString JobPath(int n) const { return folder_ + QStringLiteral("/job%1.pdf").arg(n); }

    QList<platform::PrinterInfo> Installed() override {
        calls << QStringLiteral("Installed");
        QList<platform::PrinterInfo> out;
        for (const FakeQueue& q : queues) out << q.info;
        out << platform::PrinterInfo{platform::kPdfPrinterName, QStringLiteral("pdf"), QStringLiteral("FILE:")};
        return out;
    }
    QList<platform::Paper> Papers(const QString& device) override {
        calls << QStringLiteral("Papers ") + device;
        const FakeQueue* q = Find(device);
        return q ? q->papers : platform::StandardPapers();
    }
    QList<int> Resolutions(const QString& device) override {
        const FakeQueue* q = Find(device);
        return q ? q->resolutions : QList<int>{150, 300, 600, 1200};
    }
    bool CanDuplex(const QString& device) override {
        const FakeQueue* q = Find(device);
        return q && q->duplex;
    }
    bool CanColor(const QString& device) override {
        const FakeQueue* q = Find(device);
        return !q || q->color;
    }
    platform::PrintableArea Area(const QString& device, qint16 paper, qint16 orientation) override {
        calls << QStringLiteral("Area ") + device;
        QSize s = platform::PaperSizeOfCode(paper);
        QSizeF mm = QSizeF(s) / 10.0;
        if (orientation == 2) mm.transpose();
        const FakeQueue* q = Find(device);
        return {mm, q ? q->offsets : QMarginsF()};
    }
    qint16 DefaultOrientation(const QString& device) override {
        calls << QStringLiteral("DefaultOrientation ") + device;
        const FakeQueue* q = Find(device);
        return q ? q->defaultOrientation : 0;
    }
    std::unique_ptr<platform::PrintJob> StartJob(const platform::JobSettings& job) override {
        calls << QStringLiteral("StartJob ") + job.DeviceName;
        if (job.DeviceName != platform::kPdfPrinterName && !Find(job.DeviceName))
            throw AppError(Err::ObjectNotSet, QStringLiteral("Принтер «%1» не найден").arg(job.DeviceName));
        started << job;
        return platform::MakePdfJob(JobPath(static_cast<int>(started.size())), job);
    }
    QVariant FirstJobId(const QString& device) override {
        calls << QStringLiteral("FirstJobId ") + device;
        const FakeQueue* q = Find(device);
        return q && !q->jobs.isEmpty() ? QVariant(q->jobs.first()) : QVariant();
    }
    std::optional<platform::PageSetupChoice> PageSetupDialog(const platform::PageSetupChoice& start) override {
        calls << QStringLiteral("PageSetupDialog");
        if (!onPageSetup) throw std::logic_error("unscripted page-setup dialog");
        return onPageSetup(start);
    }
    std::optional<platform::PrintChoice> PrintDialog(const platform::PrintChoice& start) override {
        calls << QStringLiteral("PrintDialog");
        if (!onPrint) throw std::logic_error("unscripted print dialog");
        return onPrint(start);
    }

private:
    const FakeQueue* Find(const QString& device) const {
        for (const FakeQueue& q : queues)
            if (q.info.DeviceName == device) return &q;
        return nullptr;
    }
    QString folder_;
    std::unique_ptr<platform::Printers> previous_;
};

}  // namespace testing_support
