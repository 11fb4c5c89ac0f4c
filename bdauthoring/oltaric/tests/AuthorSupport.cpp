#include "AuthorSupport.h"

#include "DiscAuthor.h"
#include "LogFile.h"

#include "TestUtil.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>

namespace authortest {

int AuthorWithLog(const oltaric::AuthoringJob& job) {
    oltaric::LogFile log;
    std::string logPath = std::string(job.BDFolder) + "/LogFile.txt";
    log.Open(logPath);
    std::atomic<std::int32_t> abort{0};
    oltaric::CWorker w;
    w.m_pLog = &log;
    w.m_pAbortFlag = &abort;
    int r = oltaric::AuthorDisc(w, job);
    log.Close();
    if (r != 0)
        std::fprintf(stderr, "%s", testutil::ReadFile(logPath).c_str());
    return r;
}

} // namespace authortest
