#include "analysis/byte_source.h"
