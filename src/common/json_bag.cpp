#include "common/json_bag.h"

#include <QLocale>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/error.h"

namespace Servis {
// A node is a place in a parsed document that the node shares; items never copy the tree.
class jsonBagData {
public:
    std::shared_ptr<nlohmann::ordered_json> root;
    nlohmann::ordered_json* node = nullptr;  // none: an empty or null node
};
}  // namespace Servis

namespace {
// Deeper documents are refused: the answers read here are a few levels deep.
constexpr int kJsonBagMaxDepth = 256;
struct JsonBagTooDeep {};
}  // namespace

jsonBag::jsonBag() : d_(std::make_shared<Servis::jsonBagData>()) {}
jsonBag::~jsonBag() = default;
jsonBag::jsonBag(const jsonBag&) = default;
jsonBag& jsonBag::operator=(const jsonBag&) = default;

void jsonBag::JSON(const QString& text) {
    d_ = std::make_shared<Servis::jsonBagData>();
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return;
    if (!trimmed.startsWith(u'{') && !trimmed.startsWith(u'['))
        throw AppError(5, QStringLiteral("Ответ не в формате JSON: позиция %1, ожидается \"{\" или \"[\"")
                              .arg(text.indexOf(trimmed.at(0)) + 1));
    const std::string utf8 = text.toStdString();
    auto parsed = std::make_shared<nlohmann::ordered_json>();
    try {
        *parsed = nlohmann::ordered_json::parse(utf8, [](int depth, nlohmann::ordered_json::parse_event_t, nlohmann::ordered_json&) {
            if (depth > kJsonBagMaxDepth) throw JsonBagTooDeep{};
            return true;
        });
    } catch (const nlohmann::json::parse_error& e) {
        // The parser counts bytes; the position told is that of the character.
        const qsizetype byte = qsizetype(e.byte) > 0 ? qsizetype(e.byte) - 1 : 0;
        const qsizetype chars = QString::fromUtf8(utf8.data(), std::min<qsizetype>(byte, qsizetype(utf8.size()))).size();
        throw AppError(5, QStringLiteral("Ошибка JSON в позиции %1").arg(chars + 1));
    } catch (const JsonBagTooDeep&) {
        throw AppError(5, QStringLiteral("Ошибка JSON: вложенность больше %1").arg(kJsonBagMaxDepth));
    } catch (const nlohmann::json::exception&) {
        // A number beyond the double's range (1e400) and the like.
        throw AppError(6, QStringLiteral("Ошибка JSON: число вне допустимого диапазона"));
    }
    d_->root = parsed;
    d_->node = parsed.get();
}

jsonBag jsonBag::Item(const QString& key) const {
    jsonBag out;
    out.d_->root = d_->root;
    if (d_->node && d_->node->is_object()) {
        const auto it = d_->node->find(key.toStdString());
        if (it != d_->node->end()) out.d_->node = &*it;
    }
    return out;
}

jsonBag jsonBag::Item(int index) const {
    jsonBag out;
    out.d_->root = d_->root;
    if (d_->node && d_->node->is_array() && index >= 1 && size_t(index) <= d_->node->size())
        out.d_->node = &(*d_->node)[size_t(index - 1)];
    return out;
}

int jsonBag::Count() const { return d_->node && d_->node->is_structured() ? int(d_->node->size()) : 0; }
bool jsonBag::IsObject() const { return d_->node && d_->node->is_object(); }
bool jsonBag::IsArray() const { return d_->node && d_->node->is_array(); }
bool jsonBag::IsNull() const { return !d_->node || d_->node->is_null(); }

QString jsonBag::Text() const {
    if (!d_->node) return QString();
    const auto& v = *d_->node;
    if (v.is_string()) return QString::fromStdString(v.get<std::string>());
    if (v.is_boolean()) return v.get<bool>() ? QStringLiteral("True") : QStringLiteral("False");
    if (v.is_number_integer() || v.is_number_unsigned()) return QString::fromStdString(v.dump());
    if (v.is_number_float()) return QString::number(v.get<double>(), 'g', QLocale::FloatingPointShortest);
    return QString();
}

namespace {
nlohmann::ordered_json& jsonBagObjectForAdd(std::shared_ptr<Servis::jsonBagData>& d) {
    if (!d->node) {
        d->root = std::make_shared<nlohmann::ordered_json>(nlohmann::ordered_json::object());
        d->node = d->root.get();
    }
    if (!d->node->is_object()) throw AppError(13, QStringLiteral("Узел JSON не является объектом"));
    return *d->node;
}
}  // namespace

void jsonBag::Add(const QString& key, double value) {
    if (!std::isfinite(value)) throw AppError(6, QStringLiteral("Число JSON вне допустимого диапазона: ") + key);
    jsonBagObjectForAdd(d_)[key.toStdString()] = value;
}

void jsonBag::Add(const QString& key, qint64 value) { jsonBagObjectForAdd(d_)[key.toStdString()] = value; }

void jsonBag::Add(const QString& key, bool value) { jsonBagObjectForAdd(d_)[key.toStdString()] = value; }

void jsonBag::Add(const QString& key, const QString& value) {
    jsonBagObjectForAdd(d_)[key.toStdString()] = value.toStdString();
}

QString jsonBag::JSON() const {
    if (!d_->node) return QString();
    return QString::fromStdString(d_->node->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

QString jsonBag::Quote(const QString& text) {
    return QString::fromStdString(nlohmann::ordered_json(text.toStdString()).dump(-1, ' ', false,
                                                                                   nlohmann::ordered_json::error_handler_t::replace));
}
