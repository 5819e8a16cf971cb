#pragma once
// What happens when an output file already exists: opRename, opOverwrite,
// opSkip. The enum itself lives with the command-line run parameters (which
// can impose one); this header is the name the encoding code includes.
#include "config/RunParams.h"
