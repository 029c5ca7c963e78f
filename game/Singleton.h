#pragma once

class Main;
class GpuMain;

// The one process-wide holder through which the GPU root, which its framework
// builds without arguments, finds the application object.
class Singleton final {
public:
    static Singleton* getInstance();
    Main* main = nullptr;
    GpuMain* gpuMain = nullptr;

private:
    Singleton() = default;
};
