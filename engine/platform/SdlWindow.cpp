/*
 * Owns the SDL window, its OpenGL ES context and the graphics device, and translates SDL events
 * into close, focus and size state. Create builds them in dependency order and returns nullptr on
 * failure, leaving the destructor to undo whatever was built. Afterwards PumpEvents and WaitEvents
 * pass each event to Handle, which keeps window state here and forwards other events to the input
 * source. Refresh is the one place that updates the pixel size and tells the input source about
 * it.
 */
#include "engine/platform/SdlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/Debug.h"
#include "engine/input/SdlInputSource.h"
#include "engine/render/GlGraphicsDevice.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace rf {

namespace {
// Mesa's EGL and GL loaders keep a few allocations for the life of the process (also in
// a bare SDL program); under the sanitizers they are not ours to report.
struct DriverAllocations {
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocations() {
        // Allocations made until the matching enable are left out of leak reports, so the two
        // calls have to stay paired.
        __lsan_disable();
    }
    ~DriverAllocations() {
        __lsan_enable();
    }
#endif
};

void SetContextAttributes(int samples) {
    // Clears what the previous attempt set, so the second try starts from SDL's defaults.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
}
}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Create(const WindowOptions& options) {
    // Declared before `w`, so on a failed return it is destroyed after it and also covers the
    // teardown.
    [[maybe_unused]] const DriverAllocations driverAllocations;
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Debug::LogError(std::string("[SdlWindow] cannot start SDL video: ") + SDL_GetError() +
                        "; falling back to null rendering (set SDL_VIDEODRIVER=offscreen for a display-less run)");
        return nullptr;
    }
    // Constructed only once SDL video has started, because the destructor always shuts that
    // subsystem down. The constructor is private, so std::make_unique cannot be used.
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    // Anti-aliased first; some drivers (EGL offscreen) offer no multisampled configs.
    for (int samples : {options.multisamples, 0}) {
        // SDL chooses the window's pixel format from these attributes, so they must be set before
        // SDL_CreateWindow, and a new sample count needs a new window.
        SetContextAttributes(samples);
        w->m_Window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
        if (w->m_Window) w->m_Context = SDL_GL_CreateContext(w->m_Window);
        if (w->m_Context) break;
        if (w->m_Window) SDL_DestroyWindow(w->m_Window);
        w->m_Window = nullptr;
        // With multisamples 0 the first pass was already the plain one, so it is not repeated.
        if (samples == 0) break;
    }
    if (!w->m_Context) {
        Debug::LogError(std::string("[SdlWindow] cannot create an OpenGL ES 3.0 context: ") + SDL_GetError() +
                        "; falling back to null rendering (install Mesa's GL drivers, libgl1-mesa-dri)");
        return nullptr;  // the destructor shuts SDL video down again
    }
    // Epoxy inspects the current context, which SDL_GL_CreateContext has just made current. It
    // reports versions as major times ten plus minor, so 30 means 3.0.
    if (epoxy_is_desktop_gl() || epoxy_gl_version() < 30) {
        Debug::LogError("[SdlWindow] the GL context is not OpenGL ES 3.0 or later; falling back to null rendering");
        return nullptr;  // the destructor frees the context and window
    }
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    w->m_Device = std::make_unique<GlGraphicsDevice>();
    if (!w->m_Device->ok()) {
        Debug::LogError(
            "[SdlWindow] the renderer's shaders failed to build (see above); falling back to null rendering");
        return nullptr;
    }
    w->Refresh();
    int samples = 0;
    // Asks for the sample count actually obtained, which may differ from the requested one, for
    // example after the fallback to 0.
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
    Debug::Log(std::string("[SdlWindow] ") + std::to_string(w->m_PixelW) + "x" + std::to_string(w->m_PixelH) + " on " +
               w->driver() + ", " + std::to_string(samples) + "x MSAA, " + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ", " +
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return w;
}

SdlWindow::~SdlWindow() {
    // GL objects go while the context is still current.
    m_Device.reset();
    // Create's failure paths also end here with members still null, hence the checks. The context
    // goes before its window, and SDL video last.
    if (m_Context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_Context));
    if (m_Window) SDL_DestroyWindow(m_Window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

GraphicsDevice& SdlWindow::device() {
    // Valid for windows returned by Create, which hands one out only after the device is built.
    return *m_Device;
}

std::string SdlWindow::driver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "none";
}

void SdlWindow::SetInputSource(SdlInputSource* input) {
    m_Input = input;
    // Gives the new source the current sizes at once; otherwise it would learn them only at the
    // next size change. A null source detaches input.
    Refresh();
}

void SdlWindow::Refresh() {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(m_Window, &ww, &wh);
    SDL_GL_GetDrawableSize(m_Window, &m_PixelW, &m_PixelH);
    // Falls back to window coordinates when SDL reports no usable drawable size.
    if (m_PixelW <= 0 || m_PixelH <= 0) m_PixelW = ww, m_PixelH = wh;
    if (m_Input) m_Input->SetWindowSize(ww, wh, m_PixelW, m_PixelH);
}

void SdlWindow::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            // Nothing here resets this flag, so a close request stays set.
            m_CloseRequested = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    m_CloseRequested = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                // Minimizing counts as losing focus, which lets the frame loop pause.
                case SDL_WINDOWEVENT_MINIMIZED:
                    m_Focused = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    m_Focused = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    Refresh();
                    break;
                // Window events not listed are dropped here and do not reach the input source.
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            m_Focused = false;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            m_Focused = true;
            break;
        default:
            if (m_Input) m_Input->Handle(e);
            break;
    }
}

void SdlWindow::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
}

void SdlWindow::WaitEvents(int ms) {
    SDL_Event e;
    // The wait removes one event from the queue, so it must be handled here; PumpEvents sees only
    // those still queued.
    if (SDL_WaitEventTimeout(&e, ms)) Handle(e);
    PumpEvents();
}

void SdlWindow::Present() {
    SDL_GL_SwapWindow(m_Window);
}

}  // namespace rf
