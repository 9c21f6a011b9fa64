// A loadable library that is no component server.
extern "C" __attribute__((visibility("default"))) int PlainLibraryAnswer() { return 42; }
