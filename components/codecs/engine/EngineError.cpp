// Mapping of FFmpeg's error codes onto HRESULTs.
#include "EngineError.h"

extern "C" {
#include <libavutil/error.h>
}

#include <cerrno>

namespace codecs {

HRESULT HResultFromAv(int e) {
    if (e >= 0)
        return S_OK;
    if (e == AVERROR_EOF)
        return S_FALSE;
    if (e == AVERROR(ENOSPC) || e == AVERROR(EDQUOT) || e == AVERROR(EFBIG))
        return STG_E_MEDIUMFULL;
    if (e == AVERROR(EACCES) || e == AVERROR(EPERM) || e == AVERROR(EROFS))
        return E_ACCESSDENIED;
    if (e == AVERROR(ENOMEM))
        return E_OUTOFMEMORY;
    if (e == AVERROR(EIO))
        return STG_E_WRITEFAULT;
    if (e == AVERROR_INVALIDDATA)
        return kErrInvalidFileFormat;
    if (e == AVERROR_DECODER_NOT_FOUND || e == AVERROR_ENCODER_NOT_FOUND || e == AVERROR_PATCHWELCOME)
        return kErrUnsupportedStream;
    if (e == AVERROR(EINVAL))
        return kErrTypeNotAccepted;
    return E_FAIL;
}

std::string AvErrorText(int e) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(e, buf, sizeof buf);
    return buf;
}

} // namespace codecs
