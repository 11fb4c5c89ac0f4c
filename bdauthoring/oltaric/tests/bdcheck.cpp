// bdcheck: an independent reader for the tests. Opens a BDMV folder (or files of one) with
// libbluray and prints what libbluray understood, one "key=value" per line:
//   bdcheck info DIR          disc info, titles
//   bdcheck clpi FILE         every field of a clip information file, and the entry points
//                             rebuilt from the coarse and fine tables by libbluray's rule
//   bdcheck mobj FILE         whether the movie object file parses
//   bdcheck titles DIR        every playlist: clips, streams, chapters and marks
//   bdcheck sound DIR         the sound effects of the disc
//   bdcheck play DIR [N] [KEY...]  starts playback (first play), logs up to N events and every
//                             overlay callback, and sends the keys (up, down, left, right, enter)
//   bdcheck menu DIR PREFIX N [KEY...]  as play, and every DRAW of the IG plane saved as
//                             PREFIX-<k>.ppm with its palette applied (transparent as white)
//   bdcheck subtitles DIR LANG [READS]  plays title 0 with libbluray's PG and text subtitle
//                             decoders on, the subtitle stream of LANG chosen, and logs the overlays
#include <libbluray/bluray.h>
#include <libbluray/clpi_data.h>
#include <libbluray/keys.h>
#include <libbluray/overlay.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

int Info(const char* dir) {
    BLURAY* bd = bd_open(dir, nullptr);
    if (!bd) {
        std::printf("open=failed\n");
        return 1;
    }
    const BLURAY_DISC_INFO* di = bd_get_disc_info(bd);
    std::printf("bluray_detected=%d\n", di->bluray_detected);
    std::printf("first_play_supported=%d\n", di->first_play_supported);
    std::printf("top_menu_supported=%d\n", di->top_menu_supported);
    std::printf("num_hdmv_titles=%u\n", di->num_hdmv_titles);
    std::printf("num_bdj_titles=%u\n", di->num_bdj_titles);
    std::printf("num_titles=%u\n", di->num_titles);
    std::printf("udf_volume_id=%s\n", di->udf_volume_id ? di->udf_volume_id : "");
    char provider[33] = {};
    std::memcpy(provider, di->provider_data, 32);
    std::printf("provider_data=%s\n", provider);
    if (di->first_play)
        std::printf("first_play.id_ref=%u\n", di->first_play->id_ref);
    if (di->top_menu)
        std::printf("top_menu.id_ref=%u interactive=%d\n", di->top_menu->id_ref, di->top_menu->interactive);
    for (unsigned i = 0; i < di->num_titles; ++i)
        if (di->titles[i + 1])
            std::printf("title[%u].id_ref=%u bdj=%d interactive=%d\n", i + 1, di->titles[i + 1]->id_ref,
                        di->titles[i + 1]->bdj, di->titles[i + 1]->interactive);
    bd_close(bd);
    return 0;
}

int Clpi(const char* file) {
    CLPI_CL* cl = bd_read_clpi(file);
    if (!cl) {
        std::printf("clpi=null\n");
        return 1;
    }
    std::printf("sequence_info_start_addr=%u\nprogram_info_start_addr=%u\ncpi_start_addr=%u\n",
                cl->sequence_info_start_addr, cl->program_info_start_addr, cl->cpi_start_addr);
    const CLPI_CLIP_INFO& c = cl->clip;
    std::printf("clip_stream_type=%u\napplication_type=%u\nts_recording_rate=%u\nnum_source_packets=%u\n",
                c.clip_stream_type, c.application_type, c.ts_recording_rate, c.num_source_packets);
    std::printf("ts_type.validity=%u\nts_type.format_id=%s\n", c.ts_type_info.validity, c.ts_type_info.format_id);
    std::printf("font_count=%u\n", c.font_info.font_count);
    for (unsigned i = 0; i < c.font_info.font_count; ++i)
        std::printf("font[%u]=%s\n", i, c.font_info.font[i].file_id);
    std::printf("num_atc_seq=%u\n", cl->sequence.num_atc_seq);
    if (cl->sequence.num_atc_seq) {
        const CLPI_ATC_SEQ& a = cl->sequence.atc_seq[0];
        std::printf("num_stc_seq=%u\n", a.num_stc_seq);
        if (a.num_stc_seq)
            std::printf("pcr_pid=0x%04x\nstart_time=%u\nend_time=%u\n", a.stc_seq[0].pcr_pid,
                        a.stc_seq[0].presentation_start_time, a.stc_seq[0].presentation_end_time);
    }
    if (cl->program.num_prog) {
        const CLPI_PROG& p = cl->program.progs[0];
        std::printf("program_map_pid=0x%04x\nnum_streams=%u\n", p.program_map_pid, p.num_streams);
        for (unsigned i = 0; i < p.num_streams; ++i) {
            const CLPI_PROG_STREAM& s = p.streams[i];
            std::printf("stream[%u] pid=0x%04x coding_type=0x%02x format=%u rate=%u aspect=%u oc=%u char_code=%u lang=%s\n",
                        i, s.pid, s.coding_type, s.format, s.rate, s.aspect, s.oc_flag, s.char_code, s.lang);
        }
    }
    std::printf("cpi_type=%u\ncpi_num_stream_pid=%u\n", cl->cpi.type, cl->cpi.num_stream_pid);
    for (unsigned e = 0; e < cl->cpi.num_stream_pid; ++e) {
        const CLPI_EP_MAP_ENTRY& m = cl->cpi.entry[e];
        std::printf("ep_pid=0x%04x\nep_stream_type=%u\nnum_ep_coarse=%d\nnum_ep_fine=%d\n", m.pid, m.ep_stream_type,
                    m.num_ep_coarse, m.num_ep_fine);
        for (int i = 0; i < m.num_ep_coarse; ++i)
            std::printf("coarse[%d] ref=%d pts=%d spn=%u\n", i, m.coarse[i].ref_ep_fine_id, m.coarse[i].pts_ep,
                        m.coarse[i].spn_ep);
        int ci = 0;
        for (int j = 0; j < m.num_ep_fine; ++j) {
            while (ci + 1 < m.num_ep_coarse && m.coarse[ci + 1].ref_ep_fine_id <= j)
                ++ci;
            unsigned long long pts = 0, spn = 0;
            if (m.num_ep_coarse) {
                pts = ((unsigned long long)(m.coarse[ci].pts_ep & ~0x01) << 19) +
                      ((unsigned long long)m.fine[j].pts_ep << 9);
                spn = (m.coarse[ci].spn_ep & ~0x1FFFFu) + (unsigned)m.fine[j].spn_ep;
            }
            std::printf("ep[%d] pts=%llu spn=%llu i_end=%u\n", j, pts, spn, m.fine[j].i_end_position_offset);
        }
    }
    bd_free_clpi(cl);
    return 0;
}

int Mobj(const char* file) {
    struct mobj_objects* m = bd_read_mobj(file);
    std::printf("mobj=%s\n", m ? "ok" : "null");
    if (m)
        bd_free_mobj(m);
    return m ? 0 : 1;
}

void PrintStreams(const char* kind, const BLURAY_STREAM_INFO* s, int count) {
    for (int i = 0; i < count; ++i)
        std::printf("  %s[%d] pid=0x%04x coding_type=0x%02x format=%u rate=%u aspect=%u char_code=%u lang=%s subpath=%d\n",
                    kind, i, s[i].pid, s[i].coding_type, s[i].format, s[i].rate, s[i].aspect, s[i].char_code,
                    reinterpret_cast<const char*>(s[i].lang), int(s[i].subpath_id));
}

int Titles(const char* dir) {
    BLURAY* bd = bd_open(dir, nullptr);
    if (!bd) {
        std::printf("open=failed\n");
        return 1;
    }
    std::uint32_t n = bd_get_titles(bd, TITLES_ALL, 0);
    std::printf("titles=%u\n", n);
    for (std::uint32_t t = 0; t < n; ++t) {
        BLURAY_TITLE_INFO* ti = bd_get_title_info(bd, t, 0);
        if (!ti)
            continue;
        std::printf("playlist=%05u duration=%llu clips=%u chapters=%u marks=%u\n", ti->playlist,
                    (unsigned long long)ti->duration, ti->clip_count, ti->chapter_count, ti->mark_count);
        for (std::uint32_t c = 0; c < ti->clip_count; ++c) {
            const BLURAY_CLIP_INFO& ci = ti->clips[c];
            std::printf(" clip[%u] id=%s in=%llu out=%llu start=%llu still_mode=%u still_time=%u packets=%u\n", c,
                        ci.clip_id, (unsigned long long)ci.in_time, (unsigned long long)ci.out_time,
                        (unsigned long long)ci.start_time, ci.still_mode, ci.still_time, ci.pkt_count);
            PrintStreams("video", ci.video_streams, ci.video_stream_count);
            PrintStreams("audio", ci.audio_streams, ci.audio_stream_count);
            PrintStreams("pg", ci.pg_streams, ci.pg_stream_count);
            PrintStreams("ig", ci.ig_streams, ci.ig_stream_count);
        }
        for (std::uint32_t m = 0; m < ti->chapter_count; ++m)
            std::printf(" chapter[%u] start=%llu duration=%llu clip_ref=%u\n", m,
                        (unsigned long long)ti->chapters[m].start, (unsigned long long)ti->chapters[m].duration,
                        ti->chapters[m].clip_ref);
        for (std::uint32_t m = 0; m < ti->mark_count; ++m)
            std::printf(" mark[%u] type=%d start=%llu clip_ref=%u\n", m, ti->marks[m].type,
                        (unsigned long long)ti->marks[m].start, ti->marks[m].clip_ref);
        bd_free_title_info(ti);
    }
    bd_close(bd);
    return 0;
}

int Sound(const char* dir) {
    BLURAY* bd = bd_open(dir, nullptr);
    if (!bd) {
        std::printf("open=failed\n");
        return 1;
    }
    for (unsigned i = 0;; ++i) {
        BLURAY_SOUND_EFFECT e{};
        int r = bd_get_sound_effect(bd, i, &e);
        if (r <= 0) {
            std::printf("sound_effects=%u\n", i);
            break;
        }
        unsigned long long sum = 0;
        for (std::uint32_t k = 0; k < e.num_frames * e.num_channels; ++k)
            sum = sum * 31 + std::uint16_t(e.samples[k]);
        std::printf("sound[%u] channels=%u frames=%u checksum=%llu\n", i, e.num_channels, e.num_frames, sum);
    }
    bd_close(bd);
    return 0;
}

void OnOverlay(void*, const BD_OVERLAY* const ov) {
    if (!ov) {
        std::printf("overlay=close\n");
        return;
    }
    std::printf("overlay plane=%u cmd=%u x=%u y=%u w=%u h=%u palette=%d\n", ov->plane, ov->cmd, ov->x, ov->y, ov->w,
                ov->h, ov->palette ? 1 : 0);
}

const char* g_drawPrefix = nullptr;
int g_draws = 0;

// Rebuilds a DRAW from its run-length elements (a zero-length element ends a row) and palette.
void OnMenuOverlay(void* ctx, const BD_OVERLAY* const ov) {
    OnOverlay(ctx, ov);
    if (!ov || ov->cmd != BD_OVERLAY_DRAW || ov->plane != BD_OVERLAY_IG || !ov->img || !ov->palette)
        return;
    std::vector<unsigned char> rgb(std::size_t(ov->w) * ov->h * 3, 255);
    const BD_PG_RLE_ELEM* e = ov->img;
    for (unsigned y = 0; y < ov->h; ++y) {
        unsigned x = 0;
        for (;; ++e) {
            if (e->len == 0) {
                ++e;
                break;
            }
            const BD_PG_PALETTE_ENTRY& c = ov->palette[e->color];
            double Y = c.Y - 16.0, cb = c.Cb - 128.0, cr = c.Cr - 128.0;
            auto clip = [](double v) { return (unsigned char)(v < 0 ? 0 : v > 255 ? 255 : v + 0.5); };
            unsigned char px[3] = {clip(1.164 * Y + 1.596 * cr), clip(1.164 * Y - 0.392 * cb - 0.813 * cr),
                                   clip(1.164 * Y + 2.017 * cb)};
            for (unsigned k = 0; k < e->len && x < ov->w; ++k, ++x)
                if (c.T != 0)
                    std::memcpy(&rgb[(std::size_t(y) * ov->w + x) * 3], px, 3);
        }
    }
    char name[4096];
    std::snprintf(name, sizeof name, "%s-%d.ppm", g_drawPrefix, g_draws);
    std::printf("draw=%d x=%u y=%u w=%u h=%u file=%s\n", g_draws, ov->x, ov->y, ov->w, ov->h, name);
    ++g_draws;
    if (std::FILE* f = std::fopen(name, "wb")) {
        std::fprintf(f, "P6\n%u %u\n255\n", ov->w, ov->h);
        std::fwrite(rgb.data(), 1, rgb.size(), f);
        std::fclose(f);
    }
}

std::uint32_t KeyCode(const char* name) {
    if (!std::strcmp(name, "up"))
        return BD_VK_UP;
    if (!std::strcmp(name, "down"))
        return BD_VK_DOWN;
    if (!std::strcmp(name, "left"))
        return BD_VK_LEFT;
    if (!std::strcmp(name, "right"))
        return BD_VK_RIGHT;
    if (!std::strcmp(name, "popup"))
        return BD_VK_POPUP;
    if (!std::strcmp(name, "enter"))
        return BD_VK_ENTER;
    return BD_VK_NONE;
}

int Play(const char* dir, int events, char** keys, int keyCount) {
    BLURAY* bd = bd_open(dir, nullptr);
    if (!bd) {
        std::printf("open=failed\n");
        return 1;
    }
    bd_register_overlay_proc(bd, nullptr, g_drawPrefix ? &OnMenuOverlay : &OnOverlay);
    std::printf("play=%d\n", bd_play(bd));
    unsigned char buf[6144];
    int nextKey = 0;
    for (int i = 0; i < events; ++i) {
        BD_EVENT ev{};
        int n = bd_read_ext(bd, buf, sizeof buf, &ev);
        if (ev.event != BD_EVENT_NONE)
            std::printf("event=%s param=%u\n", bd_event_name(ev.event), ev.param);
        if (n < 0)
            break;
        if (nextKey < keyCount && i >= events / 2)
            std::printf("key=%s result=%d\n", keys[nextKey],
                        bd_user_input(bd, -1, KeyCode(keys[nextKey]))), ++nextKey;
    }
    bd_close(bd);
    return 0;
}

// Plays title 0's first playlist with libbluray's own subtitle decoders on, the PG/text
// subtitle stream chosen by language, and prints the overlays they draw.
int Subtitles(const char* dir, const char* lang, int reads) {
    BLURAY* bd = bd_open(dir, nullptr);
    if (!bd) {
        std::printf("open=failed\n");
        return 1;
    }
    bd_get_titles(bd, TITLES_ALL, 0);
    bd_set_player_setting(bd, BLURAY_PLAYER_SETTING_DECODE_PG, 1);
    bd_set_player_setting_str(bd, BLURAY_PLAYER_SETTING_PG_LANG, lang);
    bd_register_overlay_proc(bd, nullptr, &OnOverlay);
    std::printf("select=%d\n", bd_select_title(bd, 0));
    unsigned char buf[6144];
    for (int i = 0; i < reads; ++i) {
        BD_EVENT ev{};
        if (bd_read_ext(bd, buf, sizeof buf, &ev) < 0)
            break;
    }
    bd_close(bd);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bdcheck info|clpi|mobj|titles|sound|play PATH [N] [KEY...]\n"
                             "       bdcheck subtitles PATH LANG [READS]\n");
        return 2;
    }
    if (!std::strcmp(argv[1], "info"))
        return Info(argv[2]);
    if (!std::strcmp(argv[1], "clpi"))
        return Clpi(argv[2]);
    if (!std::strcmp(argv[1], "mobj"))
        return Mobj(argv[2]);
    if (!std::strcmp(argv[1], "titles"))
        return Titles(argv[2]);
    if (!std::strcmp(argv[1], "sound"))
        return Sound(argv[2]);
    if (!std::strcmp(argv[1], "menu") && argc > 3) {
        g_drawPrefix = argv[3];
        return Play(argv[2], argc > 4 ? std::atoi(argv[4]) : 20, argv + 5, argc > 5 ? argc - 5 : 0);
    }
    if (!std::strcmp(argv[1], "subtitles") && argc > 3)
        return Subtitles(argv[2], argv[3], argc > 4 ? std::atoi(argv[4]) : 4000);
    if (!std::strcmp(argv[1], "play"))
        return Play(argv[2], argc > 3 ? std::atoi(argv[3]) : 20, argv + 4, argc > 4 ? argc - 4 : 0);
    return 2;
}
