// The platform layer: object model, text files, streams, runtime helpers and the
// light-weight control base.
#pragma once

#include "platform/Array1.h"
#include "platform/AsciiCase.h"
#include "platform/CairoCanvas.h"
#include "platform/Canvas.h"
#include "platform/Classes.h"
#include "platform/Controls.h"
#include "platform/Export.h"
#include "platform/Graphics.h"
#include "platform/PngWriter.h"
#include "platform/RecordingCanvas.h"
#include "platform/Streams.h"
#include "platform/SysUtils.h"
#include "platform/TextFile.h"
#include "platform/TextNumbers.h"
#include "platform/Utf8.h"
