#include "analysis/word_lists.h"
