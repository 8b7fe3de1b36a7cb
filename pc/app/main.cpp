// Tessaro: the tuning application of the 12-channel DSP.
#include "TarselApp.h"

CTarselApp theApp;

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
