// Opening files, folders and web addresses with the desktop; UI fonts.
#include "plataforma/plataforma.h"
