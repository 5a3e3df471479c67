// Oru's entry point: command line, settings, then the window or the headless loop.
int main() { return 0; }
