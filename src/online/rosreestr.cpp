#include "online/rosreestr.h"

#include "common/startup.h"

tavRosreestr::~tavRosreestr() = default;

bool tavRosreestr::Available() const { return false; }

bool tavRosreestr::IsConnected() const { return Servis::IsInternetConnected(false); }

OrderedCollection<QString> tavRosreestr::GetOKSonUch(QString&, QObject*, const std::shared_ptr<tavPolygon>&,
                                                     OrderedCollection<QString>&, bool) {
    return {};
}

bool tavRosreestr::GetInfoKN(const QString&, std::shared_ptr<tavPolygon>& contour, bool, QString& status, bool, bool,
                             qint32&) {
    contour.reset();
    status = QStringLiteral("Данные не найдены");
    return false;
}

OrderedCollection<QString> tavRosreestr::CheckKvartal(QString&, QObject*, const std::shared_ptr<tavPolygon>&,
                                                      const std::shared_ptr<tavOKS>&, const QString&, bool) {
    return {};
}

OrderedCollection<QString> tavRosreestr::CheckPrev(QString&, QObject*, const std::shared_ptr<tavPolygon>&,
                                                   const std::shared_ptr<tavOKS>&, const QString&, bool, qint32) {
    return {};
}

OrderedCollection<QString> tavRosreestr::CheckOKSparents(QString&, QObject*, const std::shared_ptr<tavOKS>&,
                                                         const QString&, bool) {
    return {};
}

namespace online {
namespace {
std::unique_ptr<tavRosreestr>& RosreestrInstance() {
    static std::unique_ptr<tavRosreestr> instance = std::make_unique<tavRosreestr>();
    return instance;
}
}  // namespace

tavRosreestr& rosreestr() { return *RosreestrInstance(); }

std::unique_ptr<tavRosreestr> SetRosreestr(std::unique_ptr<tavRosreestr> client) {
    std::unique_ptr<tavRosreestr> previous = std::move(RosreestrInstance());
    RosreestrInstance() = client ? std::move(client) : std::make_unique<tavRosreestr>();
    return previous;
}

}  // namespace online
