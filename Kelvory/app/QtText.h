// Conversions between the cover model's UTF-16 strings and COLORREF values and Qt's types.
#pragma once

#include <QColor>
#include <QString>

#include <cstdint>
#include <string>

namespace kelvory {

inline QString Q(const std::u16string& s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}
inline std::u16string U(const QString& s) {
    return s.toStdU16String();
}
inline std::int32_t ToColorRef(const QColor& c) {
    return static_cast<std::int32_t>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

} // namespace kelvory
