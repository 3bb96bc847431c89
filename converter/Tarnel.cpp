// Converter of saved games of the earlier layout; no arguments, no output.
int main() { return 0; }
