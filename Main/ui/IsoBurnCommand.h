// "Grabar imagen ISO...": an ISO file chosen in the open dialog is burnt with the DVD engine to
// the burner chosen in the burner dialog, followed by the progress dialog; success is announced.
#pragma once

#include "EngineClient.h"

#include <functional>
#include <string>

class QWidget;

// The DVD engine the command uses (null when it cannot be created).
ComPtr<IDiscAuthor> CreateVideoDvdEngine();

// Steps 4 and 5 of the command for a chosen file and drive: the image burn is started and
// followed by `runProgress`; true when it reports success (then the success text is shown).
bool BurnIsoImage(IDiscAuthor* engine, const std::string& isoPath, const std::string& drive,
                  const std::function<bool(const discengines::EngineJobSlots&)>& runProgress);

// The whole command with its dialogs.
void OnBurnIsoImage(QWidget* parent);
