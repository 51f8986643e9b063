// The program binary's entry.
int main()
{
    return 0;
}
