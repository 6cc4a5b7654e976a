#!/usr/bin/python3
# Writes, with Debian's python3-psd-tools as an independent reader and compositor:
# - 16bits.psd: the stack of zip.psd at 16 bits per channel, its channels deflated with
#   prediction (the writer of the other fixtures writes 8 bits only);
# - esperadas/<name>.png: each fixture's layer stack composited from the pixels the file stores,
#   over a transparent backdrop; the engine's tests compare their own composite with these.
# Run after `node gerar_psd.js`.
import glob
import os

import numpy as np
import psd_tools.composite.blend as mistura
from psd_tools import PSDImage
from psd_tools.constants import Compression
from psd_tools.psd import PSD

PASTA = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'engine',
                     'psd')


def com_saturacao(C, s):
    """The published SetSat: the middle channel scaled with the others.

    psd-tools 1.9.24 computes mid - min * s / (max - min) where the formula has
    (mid - min) * s / (max - min), which moves hue and saturation far from the image editor's
    result (about 26 dB); only this function is replaced, the rest of its compositing is kept.
    """
    s = np.repeat(s, 3, axis=2)
    c_max = np.repeat(np.max(C, axis=2, keepdims=True), 3, axis=2)
    c_min = np.repeat(np.min(C, axis=2, keepdims=True), 3, axis=2)
    faixa = c_max - c_min
    B = np.where(faixa > 0, (C - c_min) * s / np.where(faixa > 0, faixa, 1), 0)
    return B.astype(np.float32)


mistura._set_sat = com_saturacao


def para_16_bits(origem, destino):
    with open(origem, 'rb') as f:
        psd = PSD.read(f)
    composta = psd.image_data.get_data(psd.header, split=False)
    psd.header.depth = 16
    info = psd.layer_and_mask_information.layer_info
    for registro, canais in zip(info.layer_records, info.channel_image_data):
        for i, canal in zip(registro.channel_info, canais):
            if i.id == -2:
                largura, altura = registro.mask_data.width, registro.mask_data.height
            else:
                largura, altura = registro.width, registro.height
            if largura * altura == 0:
                continue
            dados = canal.get_data(largura, altura, 8)
            # Every sample widened, its low byte varied so 16 bits carry more than 8 do.
            saida = bytearray()
            for k, v in enumerate(dados):
                x, y = k % largura, k // largura
                v16 = min(65535, v * 257 + (x * 31 + y * 17) % 200)
                saida += v16.to_bytes(2, 'big')
            canal.compression = Compression.ZIP_WITH_PREDICTION
            canal.set_data(bytes(saida), largura, altura, 16)
            i.length = len(canal.data) + 2
    composta = b''.join(v.to_bytes(1, 'big') * 2 for v in composta)
    psd.image_data.compression = Compression.RAW
    um = len(composta) // psd.header.channels
    psd.image_data.set_data([composta[i * um:(i + 1) * um] for i in range(psd.header.channels)],
                            psd.header)
    with open(destino, 'wb') as f:
        psd.write(f)


para_16_bits(os.path.join(PASTA, 'zip.psd'), os.path.join(PASTA, '16bits.psd'))
os.makedirs(os.path.join(PASTA, 'esperadas'), exist_ok=True)
for arquivo in sorted(glob.glob(os.path.join(PASTA, '*.ps[db]'))):
    nome = os.path.splitext(os.path.basename(arquivo))[0]
    imagem = PSDImage.open(arquivo).composite(force=True, color=0.0, alpha=0.0)
    imagem.convert('RGBA').save(os.path.join(PASTA, 'esperadas', nome + '.png'))
    print(nome)
