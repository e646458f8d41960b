#include <gtest/gtest.h>

#if defined(TAMBLEWICK_SANITIZE)
// The GL driver stack (EGL, Mesa, its LLVM) is loaded and unloaded by SDL; a leak it leaves at exit would be
// reported with frames in unloaded code, which no suppression can name. Keeping every library loaded until the
// process ends lets tests/lsan.supp match the driver by its file name.
extern "C" __attribute__((visibility("default"))) int dlclose(void*) { return 0; }
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
