// Per-user folders: data folder, home, Documents.
#include "plataforma/plataforma.h"
