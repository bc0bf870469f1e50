#include "bench_support.h"

#include <malloc.h>
#include <sys/resource.h>

#include <QFile>
#include <QProcess>

#include <cmath>
#include <cstring>

#include "common/project_state.h"
#include "common/state.h"

namespace bench {

QList<std::shared_ptr<tavPrintObject>> SheetLabels(int n, QList<QRect>& boxes) {
    QList<std::shared_ptr<tavPrintObject>> labels;
    for (int i = 0; i < n; ++i) {
        auto o = std::make_shared<tavPrintObject>();
        o->X = (i % 200) * 70;
        o->Y = (i / 200) * 20;
        o->Width = 60;
        o->Height = 14;
        if (i % 10 == 0) o->setAngle(30);
        boxes << QRect(o->X, o->Y, o->Width + 1, o->Height + 1);
        labels << o;
    }
    return labels;
}

int FirstBoxHits(const QList<QRect>& boxes, const QList<QPoint>& points) {
    int hits = 0;
    for (const QPoint& p : points) {
        for (const QRect& r : boxes)
            if (r.contains(p)) {
                ++hits;
                break;
            }
    }
    return hits;
}

std::shared_ptr<tavPolygon> Ring(int n, double R, double cx, double cy, qint32 kind, const QString& name) {
    auto p = std::make_shared<tavPolygon>();
    p->TipPod = kind;
    p->Name = name;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        p->AddTochka(QString::number(i + 1), std::round((cx + R * std::cos(a)) * 100) / 100,
                     std::round((cy + R * std::sin(a)) * 100) / 100);
    }
    p->KalkMaxMin(true);
    return p;
}

std::shared_ptr<tavPolygon> Square(qint32 kind, const QString& name, double x0, double y0, double size) {
    auto p = std::make_shared<tavPolygon>();
    p->TipPod = kind;
    p->Name = name;
    p->AddTochka(QStringLiteral("1"), x0, y0);
    p->AddTochka(QStringLiteral("2"), x0 + size, y0);
    p->AddTochka(QStringLiteral("3"), x0 + size, y0 + size);
    p->AddTochka(QStringLiteral("4"), x0, y0 + size);
    p->KalkMaxMin(true);
    return p;
}

QImage Target(QImage::Format format) {
    QImage img(1920, 1080, format);
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(3780);
    return img;
}

double InkedShare(const QImage& img) {
    const QImage rgb = img.convertToFormat(QImage::Format_RGB32);
    qint64 inked = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) inked += (line[x] & 0xffffff) != 0xffffff;
    }
    return rgb.isNull() ? 0 : double(inked) / (qint64(rgb.width()) * rgb.height());
}

void DivisionProject(int parcels, int points, const QString& providing) {
    Servis::ResetState();
    auto& p = Servis::project();
    p.bytProjectType = 0;
    p.bytVidRabot = 1;
    Servis::settings().bytVersionSchema = 6;
    for (int i = 0; i < parcels; ++i) {
        const QString name = QStringLiteral("ЗУ%1").arg(i + 1);
        auto parcel = Ring(points, 20, 100.0 * (i % 100), 100.0 * (i / 100), 5, name);
        parcel->Kvartal = QStringLiteral("50:12:0101010");
        parcel->prev = QStringLiteral("50:12:0101010:1");
        parcel->Providing = providing;
        p.collPolygons.Add(parcel, name);
    }
}

long PeakResidentKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

namespace {
// A line of /proc/self/status in kilobytes ("VmRSS", "VmHWM").
long StatusKb(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(qsizetype(std::strlen(key)) + 1).trimmed().split(' ').value(0).toLong();
    return -1;
}
}  // namespace

double PeakGrowthMb(const std::function<void()>& work) {
    malloc_trim(0);
    {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1) return -1;  // the peak mark back to the present
    }
    const long before = StatusKb("VmRSS:");
    work();
    return double(StatusKb("VmHWM:") - before) / 1024.0;
}

int RunOpenssl(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("openssl"), args);
    p.waitForFinished(-1);
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

}  // namespace bench
