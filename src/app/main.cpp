#include "app/servis_main.h"

int main(int argc, char** argv) { return Servis::Main(argc, argv); }
