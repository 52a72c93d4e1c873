// Entry point of the database tool.
int main() { return 0; }
