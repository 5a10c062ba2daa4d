#include "support/test_folder.h"
