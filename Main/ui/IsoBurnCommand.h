// "Grabar imagen ISO...": an ISO file chosen in the open dialog is burnt with the DVD engine to
// the burner chosen in the burner dialog, followed by the progress dialog; success is announced.
#pragma once

#include "EngineClient.h"

#include <functional>
#include <string>

class CQuenlixDoc;
class QWidget;

// A DVD engine of its own (null when it cannot be created).
ComPtr<IDiscAuthor> CreateVideoDvdEngine();
// The engine of the document's video DVD target; without that target or its engine, one of its
// own.
ComPtr<IDiscAuthor> VideoDvdTargetEngine(CQuenlixDoc* doc);

// Steps 4 and 5 of the command for a chosen file and drive: the image burn is started and
// followed by `runProgress`; true when it reports success (then the success text is shown).
bool BurnIsoImage(IDiscAuthor* engine, const std::string& isoPath, const std::string& drive,
                  const std::function<bool(const discengines::EngineJobSlots&)>& runProgress);

// The whole command with its dialogs, on the video DVD target's engine.
void OnBurnIsoImage(QWidget* parent, CQuenlixDoc* doc = nullptr);
