// A library the tests load by its bare name from the test program's own folder.
extern "C" int lexamoreTestModuleAnswer()
{
    return 42;
}
