// The one source of a precompiled-header target: the target exists to build its precompiled
// header once, with the flags of the targets that reuse it (cmake/Precompiled.cmake).
