// The example archives are read as the desktop program reads them; its zip
// reader is plain C++ on libzip, so the command-line tool builds the same
// source instead of linking the desktop library.
#include "ui/zip_archive.cpp"
