// TestPchMain.cpp - the one source of mekasto_test_pch, whose program exists for its precompiled
// header alone; main() comes from GoogleTest.
