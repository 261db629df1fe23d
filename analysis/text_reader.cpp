#include "analysis/text_reader.h"
