/* dvdread_dump DISC: the independent view of a video DVD that the tests compare with, read
 * through libdvdread (a folder or an image, no mount). For every title set it prints its streams,
 * every program chain as stored, and every title of the set worked out from the chapter lists:
 * each chain's cells in order (first angle only) as [first, last + 1) with adjacent ones merged,
 * one run per change of chain, stream ids from the title's first chain. */
#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

static unsigned bcd(unsigned v) { return (v >> 4) * 10 + (v & 15); }

static long long chain_ms(const pgc_t* pgc) {
    const dvd_time_t* t = &pgc->playback_time;
    long long ms = (bcd(t->hour) * 3600LL + bcd(t->minute) * 60 + bcd(t->second)) * 1000;
    unsigned frames = bcd(t->frame_u & 0x3F);
    if ((t->frame_u >> 6) == 1)
        ms += frames * 1000 / 25;
    else if ((t->frame_u >> 6) == 3)
        ms += frames * 1001LL / 30;
    return ms;
}

static void lang(uint16_t code, char out[3]) {
    out[0] = (char)(code >> 8);
    out[1] = (char)(code & 0xFF);
    out[2] = 0;
    if (!((out[0] >= 'a' && out[0] <= 'z') || (out[0] >= 'A' && out[0] <= 'Z')))
        strcpy(out, "--");
}

static int audio_id(unsigned mode, unsigned n) {
    switch (mode) {
    case 0: return 0x80 + (int)n;
    case 6: return 0x88 + (int)n;
    case 4: return 0xA0 + (int)n;
    case 2: case 3: return 0x1C0 + (int)n;
    default: return -1;
    }
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: dvdread_dump DISC\n");
        return 2;
    }
    dvd_reader_t* dvd = DVDOpen(argv[1]);
    if (!dvd)
        return 1;
    ifo_handle_t* vmg = ifoOpen(dvd, 0);
    if (!vmg)
        return 1;
    int sets = vmg->vmgi_mat->vmg_nr_of_title_sets;
    for (int v = 1; v <= sets; ++v) {
        ifo_handle_t* ifo = ifoOpen(dvd, v);
        if (!ifo) {
            printf("vts %d error\n", v);
            continue;
        }
        vtsi_mat_t* mat = ifo->vtsi_mat;
        printf("vts %d\n", v);
        for (int i = 0; i < mat->nr_of_vts_audio_streams; ++i) {
            audio_attr_t* a = &mat->vts_audio_attr[i];
            char l[3];
            lang(a->lang_code, l);
            printf("audio %d coding=%u channels=%u lang=%s\n", i, a->audio_format, a->channels + 1, l);
        }
        for (int i = 0; i < mat->nr_of_vts_subp_streams; ++i) {
            char l[3];
            lang(mat->vts_subp_attr[i].lang_code, l);
            printf("subp %d lang=%s\n", i, l);
        }
        int wide = mat->vts_video_attr.display_aspect_ratio == 3;
        pgcit_t* pgcit = ifo->vts_pgcit;
        for (int p = 0; p < pgcit->nr_of_pgci_srp; ++p) {
            pgc_t* pgc = pgcit->pgci_srp[p].pgc;
            printf("pgc %d programs=%d cells=%d ms=%lld map=", p + 1, pgc->nr_of_programs, pgc->nr_of_cells,
                   chain_ms(pgc));
            for (int k = 0; k < pgc->nr_of_programs; ++k)
                printf("%s%d", k ? "," : "", pgc->program_map[k]);
            printf(" cellsectors=");
            for (int c = 0; c < pgc->nr_of_cells; ++c)
                printf("%s%u-%u", c ? "," : "", pgc->cell_playback[c].first_sector, pgc->cell_playback[c].last_sector);
            printf("\n");
        }
        vts_ptt_srpt_t* ptt = ifo->vts_ptt_srpt;
        for (int k = 0; k < ptt->nr_of_srpts; ++k) {
            uint32_t starts[1024], ends[1024];
            int n = 0, prev = 0, first = 1;
            long long ms = 0, sectors = 0;
            char ids[512] = "";
            for (int j = 0; j < ptt->title[k].nr_of_ptts; ++j) {
                int pgcn = ptt->title[k].ptt[j].pgcn;
                if (pgcn == prev)
                    continue;
                prev = pgcn;
                pgc_t* pgc = pgcit->pgci_srp[pgcn - 1].pgc;
                if (first) {
                    first = 0;
                    for (int i = 0; i < mat->nr_of_vts_audio_streams; ++i) {
                        uint16_t c = pgc->audio_control[i];
                        int id = (c & 0x8000) ? audio_id(mat->vts_audio_attr[i].audio_format, (c >> 8) & 7) : -1;
                        snprintf(ids + strlen(ids), sizeof ids - strlen(ids), "%sa%d", i ? "," : "", id);
                    }
                    for (int i = 0; i < mat->nr_of_vts_subp_streams; ++i) {
                        uint32_t c = pgc->subp_control[i];
                        unsigned num = wide ? (c >> 16) & 0x1F : (c >> 24) & 0x1F;
                        snprintf(ids + strlen(ids), sizeof ids - strlen(ids), ",s%d",
                                 (c & 0x80000000u) ? 0x20 + (int)num : -1);
                    }
                }
                for (int c = 0; c < pgc->nr_of_cells && n < 1024; ++c) {
                    cell_playback_t* cell = &pgc->cell_playback[c];
                    if (cell->block_type == 1 && cell->block_mode != 1)
                        continue;
                    uint32_t s = cell->first_sector, e = cell->last_sector + 1;
                    if (n > 0 && ends[n - 1] == s)
                        ends[n - 1] = e;
                    else {
                        starts[n] = s;
                        ends[n] = e;
                        ++n;
                    }
                    sectors += e - s;
                }
                ms += chain_ms(pgc);
            }
            int keep = mat->nr_of_vts_audio_streams > 0 && n > 0 && sectors >= 100;
            printf("title %d keep=%d ms=%lld sectors=%lld ids=%s ranges=", k + 1, keep, ms, sectors, ids);
            for (int r = 0; r < n; ++r)
                printf("%s%u-%u", r ? "," : "", starts[r], ends[r]);
            printf("\n");
        }
        ifoClose(ifo);
    }
    ifoClose(vmg);
    DVDClose(dvd);
    return 0;
}
