// Prints a filled AuthoringJob field by field (counts bound what is printed), with the script
// element number beside every repeated record.
#pragma once

#include "AuthoringJob.h"

#include <ostream>

void DumpJob(const oltaric::AuthoringJob& job, std::ostream& out);
