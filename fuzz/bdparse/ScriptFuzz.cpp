// bd_script_fuzz: arbitrary bytes as an authoring script read into a job record, whose
// cross-references are then checked as a script call checks them.
#include "JobReferences.h"
#include "ScriptReader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

using namespace oltaric;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = [] {
        char tpl[] = "/tmp/bdscript-XXXXXX";
        return std::string(mkdtemp(tpl) ? tpl : "/tmp") + "/job.xml";
    }();
    static auto job = std::make_unique<AuthoringJob>();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    std::memset(job.get(), 0, sizeof(AuthoringJob));
    CScriptReader reader;
    if (reader.ReadScript(path, *job).empty())
        CheckJobReferences(*job);
    return 0;
}
