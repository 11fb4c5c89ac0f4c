// CArchiveException: the archive's error with its cause.
#include "archive/ArchiveException.h"

CArchiveException::CArchiveException(Cause cause, const std::string& detail)
    : std::runtime_error(std::string(CauseName(cause)) + (detail.empty() ? "" : ": " + detail)),
      m_cause(cause) {}

const char* CArchiveException::CauseName(Cause cause) {
    switch (cause) {
    case none:
        return "no error";
    case generic:
        return "archive error";
    case endOfFile:
        return "end of file";
    case badIndex:
        return "bad index";
    case badClass:
        return "bad class";
    case badSchema:
        return "bad schema";
    case limit:
        return "limit exceeded";
    }
    return "archive error";
}
