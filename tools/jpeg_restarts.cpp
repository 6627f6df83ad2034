/*
 * Re-codes a JPEG in memory by passing its quantized DCT coefficients from a libjpeg decompressor
 * straight to a compressor. No pixels are reconstructed, so nothing is rounded again. An error in
 * either object jumps to one shared cleanup and yields an empty array.
 */
#include "jpeg_restarts.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace brevanta::artwork {

namespace {

// The reader's and the writer's errors both jump back to one place.
struct ErrorManager {
    // Must stay the first member: escapeOnError casts libjpeg's pointer to it back to the whole
    // ErrorManager.
    jpeg_error_mgr manager;
    std::jmp_buf* escape;
};

void escapeOnError(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    std::fprintf(stderr, "libjpeg: %s\n", message);
    std::longjmp(*reinterpret_cast<ErrorManager*>(info->err)->escape, 1);
}

} // namespace

QByteArray withRestartAtEveryRow(const QByteArray& jpeg)
{
    jpeg_decompress_struct source {};
    jpeg_compress_struct target {};
    std::jmp_buf escape;
    ErrorManager sourceErrors { {}, &escape }, targetErrors { {}, &escape };
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;

    source.err = jpeg_std_error(&sourceErrors.manager);
    sourceErrors.manager.error_exit = escapeOnError;
    target.err = jpeg_std_error(&targetErrors.manager);
    targetErrors.manager.error_exit = escapeOnError;
    if (setjmp(escape)) {
        // Destroying an object not yet created is harmless, because its zeroed memory manager
        // pointer makes libjpeg skip it.
        jpeg_destroy_compress(&target);
        jpeg_destroy_decompress(&source);
        std::free(output);
        return QByteArray();
    }

    jpeg_create_decompress(&source);
    jpeg_create_compress(&target);
    jpeg_mem_src(&source, reinterpret_cast<const unsigned char*>(jpeg.constData()),
        static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&source, TRUE);
    jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&source);

    jpeg_copy_critical_parameters(&source, &target);
    // Set after the copy above, which resets the target to libjpeg's defaults.
    target.optimize_coding = TRUE;
    target.restart_in_rows = 1;
    jpeg_mem_dest(&target, &output, &outputSize);
    jpeg_write_coefficients(&target, coefficients);
    // The coefficients are read from the source's memory here, so the source must be finished
    // afterwards.
    jpeg_finish_compress(&target);
    jpeg_finish_decompress(&source);

    QByteArray result(reinterpret_cast<const char*>(output), static_cast<qsizetype>(outputSize));
    jpeg_destroy_compress(&target);
    jpeg_destroy_decompress(&source);
    std::free(output);
    return result;
}

} // namespace brevanta::artwork
