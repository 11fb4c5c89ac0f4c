// The recorder and record writer's in-process server.
#include "RecordObjects.h"

#include "com/Server.h"

namespace {

using namespace audioengine;

const com::ServerClass kClasses[] = {
    {CLSID_AudioRecorder, u"Audio Recorder", u"AudioEngine.Recorder.1", u"AudioEngine.Recorder",
     com::CreateObject<CAudioRecorder>},
    {CLSID_AudioRecordWriter, u"Audio Record Writer", u"AudioEngine.RecordWriter.1", u"AudioEngine.RecordWriter",
     com::CreateObject<CAudioRecordWriter>},
};

} // namespace

SUITE_COM_SERVER(kClasses)
