// Reasons for a failed transfer, from the result code and the state of the files and folders.
#include "engine/TransferFailure.h"

#include "mediagraph/Errors.h"

#include <cerrno>
#include <filesystem>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

constexpr const char* kNoSpace = "No queda espacio en el dispositivo";
constexpr const char* kReadOnly = "La carpeta es de solo lectura";
constexpr const char* kDenied = "Permiso denegado";
constexpr const char* kNoFolder = "La carpeta no existe";
constexpr const char* kNoFile = "El archivo no existe";
constexpr const char* kDamaged = "El archivo está dañado o no es un archivo multimedia";
constexpr const char* kNoComponent = "Falta un componente necesario para esta transferencia";

bool IsComponentMissing(HRESULT hr) {
    return hr == REGDB_E_CLASSNOTREG || hr == CLASS_E_CLASSNOTAVAILABLE || hr == CO_E_DLLNOTFOUND;
}

bool IsSourceFault(HRESULT hr) {
    return hr == VFW_E_INVALID_FILE_FORMAT || hr == VFW_E_UNSUPPORTED_STREAM || hr == VFW_E_CANNOT_RENDER ||
           hr == VFW_E_CANNOT_CONNECT || hr == VFW_E_TYPE_NOT_ACCEPTED || hr == STG_E_READFAULT ||
           hr == VFW_E_UNKNOWN_FILE_TYPE || hr == VFW_E_CANNOT_LOAD_SOURCE_FILTER;
}

// Less than this much room left counts as a full device: the writer stopped at the last block.
constexpr unsigned long long kFullBelow = 256 * 1024;

std::string FolderReason(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return kNoFolder;
    if (::access(folder.c_str(), W_OK) != 0)
        return errno == EROFS ? kReadOnly : kDenied;
    struct statvfs fs {};
    if (::statvfs(folder.c_str(), &fs) == 0 &&
        static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize < kFullBelow)
        return kNoSpace;
    return {};
}

} // namespace

std::string FailureReasonText(HRESULT hr) {
    if (hr == STG_E_MEDIUMFULL)
        return kNoSpace;
    if (hr == E_ACCESSDENIED || hr == STG_E_ACCESSDENIED)
        return kDenied;
    if (hr == STG_E_FILENOTFOUND)
        return kNoFile;
    if (IsComponentMissing(hr))
        return kNoComponent;
    if (IsSourceFault(hr))
        return kDamaged;
    return {};
}

std::string DescribeTransferFailure(HRESULT hr, const std::string& source, const std::string& output) {
    const std::filesystem::path out(output);
    // Writing comes first: a full, read-only or missing target folder explains most failures.
    if (!output.empty()) {
        if (hr == STG_E_MEDIUMFULL)
            return output + ": " + kNoSpace;
        if (std::string why = FolderReason(out.parent_path()); !why.empty())
            return output + ": " + why;
    }
    std::error_code ec;
    if (!source.empty() && !std::filesystem::exists(source, ec))
        return source + ": " + kNoFile;
    if (!source.empty() && ::access(source.c_str(), R_OK) != 0)
        return source + ": " + kDenied;
    if (IsComponentMissing(hr))
        return source + ": " + kNoComponent;
    if (IsSourceFault(hr))
        return source + ": " + kDamaged;
    if (std::string why = FailureReasonText(hr); !why.empty())
        return output + ": " + why;
    return source + ": " + kDamaged;
}

std::string NoAudioReason() {
    return "El archivo no tiene audio";
}

std::string UnreadableOutputReason() {
    return "El archivo resultante no contiene imagen o sonido legible";
}
