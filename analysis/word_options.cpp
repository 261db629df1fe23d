#include "analysis/word_options.h"
