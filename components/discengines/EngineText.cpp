// Texts of the disc engines.
#include "EngineText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace discengines::text {
namespace {

template <typename... A> std::string Format(const char* pattern, A... args) {
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, pattern, args...);
    return buffer;
}

} // namespace

std::string NoJob() { return "No se ha iniciado ninguna grabación."; }
std::string Cancelled() { return "La grabación se ha cancelado."; }
std::string Cancelling() { return "Cancelando..."; }
std::string NotAvailableYet() { return "La creación de discos de vídeo aún no está disponible."; }
std::string Busy() { return "El grabador está ocupado con otro trabajo."; }
std::string UnknownBurner(int index) { return Format("No existe el dispositivo grabador número %d.", index); }
std::string CannotOpenDrive(const std::string& drive, const std::string& reason) {
    return Format("No se puede abrir la unidad %s: %s.", drive.c_str(), reason.c_str());
}
std::string NoMedium(const std::string& drive) {
    return Format("No hay ningún disco en la unidad %s.", drive.c_str());
}
std::string AudioOnlyDrive(const std::string& drive) {
    return Format("La unidad %s solo graba imágenes de CD de audio.", drive.c_str());
}
std::string NoTracks() { return "No hay pistas que grabar."; }
std::string TooManyTracks(std::size_t count) {
    return Format("Un CD de audio admite como máximo 99 pistas; hay %zu.", count);
}
std::string BadTrack(const std::string& file, const std::string& reason) {
    return Format("El archivo %s no se puede grabar: %s.", file.c_str(), reason.c_str());
}
std::string NotCdAudio(const std::string& file, std::uint32_t rate, int bits, int channels) {
    return Format("El archivo %s no es audio de CD (%u Hz, %d bits, %d canales); se necesita PCM de "
                  "44.100 Hz, 16 bits y 2 canales.",
                  file.c_str(), unsigned(rate), bits, channels);
}
std::string TooLarge(const std::string& drive, std::uint64_t need, std::uint64_t free) {
    return Format("Los datos ocupan %llu bytes y el disco de %s solo tiene %llu bytes libres.",
                  static_cast<unsigned long long>(need), drive.c_str(), static_cast<unsigned long long>(free));
}
std::string TooLong(const std::string& drive, std::uint64_t needSectors, std::uint64_t freeSectors) {
    return Format("Las pistas duran %s y el disco de %s solo admite %s.", SectorsAsTime(needSectors).c_str(),
                  drive.c_str(), SectorsAsTime(freeSectors).c_str());
}
std::string WriteFailed(const std::string& drive, const std::string& reason) {
    return Format("Error al grabar en %s: %s.", drive.c_str(), reason.c_str());
}
std::string EraseFailed(const std::string& drive, const std::string& reason) {
    return Format("No se puede borrar el disco de %s: %s.", drive.c_str(), reason.c_str());
}
std::string CannotRead(const std::string& file, const std::string& reason) {
    return Format("No se puede leer %s: %s.", file.c_str(), reason.c_str());
}
std::string CannotWrite(const std::string& file, const std::string& reason) {
    return Format("No se puede escribir %s: %s.", file.c_str(), reason.c_str());
}
std::string NotVideoFolder(const std::string& folder) {
    return Format("La carpeta %s no contiene VIDEO_TS.", folder.c_str());
}
std::string ToolFailed(const std::string& tool, const std::string& reason) {
    return Format("%s ha fallado: %s.", tool.c_str(), reason.c_str());
}
std::string NoTitles() { return "No hay títulos que grabar."; }
std::string TooManyTitles(std::size_t count, std::size_t most) {
    return Format("Un menú de disco admite como máximo %zu títulos; hay %zu.", most, count);
}
std::string BadTitle(const std::string& file, const std::string& reason) {
    return Format("El archivo %s no sirve como título de DVD de vídeo: %s.", file.c_str(), reason.c_str());
}
std::string NoRoom(const std::string& folder, std::uint64_t need, std::uint64_t free) {
    return Format("No hay espacio suficiente en %s: se necesitan %llu bytes y quedan %llu bytes libres.",
                  folder.c_str(), static_cast<unsigned long long>(need), static_cast<unsigned long long>(free));
}
std::string MissingPart(const std::string& reason) { return "Falta una parte del programa: " + reason + "."; }
std::string MenuFailed(const std::string& reason) {
    return Format("No se puede crear el menú del disco: %s.", reason.c_str());
}

std::string Writing() { return "Grabando..."; }
std::string Erasing() { return "Borrando el disco..."; }
std::string Imaging() { return "Preparando la imagen del disco..."; }
std::string Checking() { return "Comprobando las pistas..."; }
std::string Finishing() { return "Finalizando..."; }
std::string Authoring() { return "Creando la estructura del DVD de vídeo..."; }

std::string SystemReason(int error) {
    switch (error) {
    case ENOENT:
        return "no existe";
    case EACCES:
    case EPERM:
        return "no hay permiso de acceso";
    case ENOSPC:
        return "no queda espacio en el disco";
    case EROFS:
        return "es de solo lectura";
    case EISDIR:
        return "es una carpeta";
    case ENOTDIR:
        return "una parte de la ruta no es una carpeta";
    case EIO:
        return "error de entrada/salida (el soporte puede estar dañado)";
    case EBUSY:
        return "está ocupado";
    default:
        return std::strerror(error);
    }
}

std::string SectorsAsTime(std::uint64_t sectors) {
    const std::uint64_t seconds = sectors / 75;
    return Format("%llu:%02llu", static_cast<unsigned long long>(seconds / 60),
                  static_cast<unsigned long long>(seconds % 60));
}

} // namespace discengines::text
