// Dialog initialisation-data records, read with bounds checks.
#include "InitData.h"

namespace ax {

bool ParseInitData(const BYTE* data, std::size_t size, std::vector<InitRecord>& records, std::string& error) {
    records.clear();
    std::size_t at = 0;
    auto u16 = [&](std::size_t p) { return uint16_t(data[p] | data[p + 1] << 8); };
    auto u32 = [&](std::size_t p) {
        return uint32_t(data[p]) | uint32_t(data[p + 1]) << 8 | uint32_t(data[p + 2]) << 16 | uint32_t(data[p + 3]) << 24;
    };
    while (at < size) {
        if (size - at < 2) {
            error = "registro incompleto";
            return false;
        }
        const uint16_t id = u16(at);
        if (id == 0)
            return true;
        if (size - at < 8) {
            error = "registro incompleto";
            return false;
        }
        const uint16_t message = u16(at + 2);
        const uint32_t length = u32(at + 4);
        if (message != kInitDataMessage) {
            error = "mensaje de inicialización desconocido";
            return false;
        }
        if (length > size - at - 8) {
            error = "los datos del registro exceden el bloque";
            return false;
        }
        if (length < 4 || u32(at + 8) != 0) {
            error = "faltan los cuatro bytes iniciales del registro";
            return false;
        }
        InitRecord r;
        r.controlId = id;
        r.stream.assign(data + at + 12, data + at + 8 + length);
        records.push_back(std::move(r));
        at += 8 + std::size_t(length);
    }
    return true;
}

std::vector<BYTE> MakeInitRecord(uint16_t controlId, const std::vector<BYTE>& stream) {
    const uint32_t length = uint32_t(stream.size() + 4);
    std::vector<BYTE> r(12 + stream.size());
    const BYTE head[12] = {BYTE(controlId),   BYTE(controlId >> 8), BYTE(kInitDataMessage), BYTE(kInitDataMessage >> 8),
                           BYTE(length),      BYTE(length >> 8),    BYTE(length >> 16),     BYTE(length >> 24),
                           0,                 0,                    0,                      0};
    for (std::size_t i = 0; i < 12; ++i)
        r[i] = head[i];
    for (std::size_t i = 0; i < stream.size(); ++i)
        r[12 + i] = stream[i];
    return r;
}

} // namespace ax
